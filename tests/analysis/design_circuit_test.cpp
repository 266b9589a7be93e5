// The circuits the checker analyses: each part named in words once per circuit, its typed role
// once per circuit and the words its text, each name on the value the design gives that part,
// and the absent resistor flagged as such whatever its value.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analysis/design_circuit.h"
#include "analysis/trial_builds.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

TEST(DesignCircuit, NamesEveryPartInWordsOncePerCircuit) {
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      SCOPED_TRACE(std::string(entry.label));
      const auto values = designValuesAt(entry, 1, 100);
      ASSERT_TRUE(values);
      std::set<std::string> roles;
      const std::vector<CircuitPart> parts = buildDesignCircuit(entry, *values).whole.parts;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const CircuitPart& part = parts[i];
        const std::string role = designRoleText(part.designRole);
        EXPECT_TRUE(roles.insert(role).second) << "twice: " << role;
        EXPECT_NE(part.designRole.duty, DesignRole::Duty::None) << role;
        EXPECT_TRUE(part.label.empty()) << role;  // the words are the writers'
        for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(parts[k].designRole == part.designRole) << role;
        const bool resistor = part.kind == CircuitPart::Kind::Resistor;
        EXPECT_TRUE(role.ends_with(resistor ? " resistor" : " capacitor")) << role;
        for (const char c : role) {
          EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '1' && c <= '2') || c == ' ') << role;
        }
      }
    }
  }
}

// At C = 1 uF and f = 100 Hz (K = 1) each resistor is its coefficient and each capacitor C
// or 2 x C, so a name on the wrong part shows as the wrong value.
TEST(DesignCircuit, EachNameStandsOnItsPartsValue) {
  struct Case {
    const char* label;
    const char* role;
    float value;
  };
  const Case cases[] = {
      {"lpf4chb36", "stage 1 input resistor", 0.85f},
      {"lpf4chb36", "stage 1 second series resistor", 1.5f},
      {"lpf4chb36", "stage 1 gain feedback resistor", 14.0f},
      {"lpf4chb36", "stage 1 gain ground resistor", 2.8f},
      {"lpf4chb36", "stage 1 feedback capacitor", 1},
      {"lpf4chb36", "stage 2 input resistor", 1.2f},
      {"lpf4chb36", "stage 2 second series resistor", 3.75f},
      {"lpf4chb36", "stage 2 ground capacitor", 2},
      {"hpf2chb6", "input capacitor", 1},
      {"hpf2chb6", "second series capacitor", 1},
      {"hpf2chb6", "feedback resistor", 3.1f},
      {"hpf2chb6", "ground resistor", 0.8f},
      {"hpf2chb6", "gain feedback resistor", 4.9f},
      {"hpf2chb6", "gain ground resistor", 1.0f},
      {"hpf2bw1", "gain ground resistor", 2.25e9f},
      {"bpfmfb2q2", "input resistor", 1.56f},
      {"bpfmfb2q2", "ground resistor", 0.53f},
      {"bpfmfb2q2", "feedback resistor", 6.3f},
      {"bpfmfb2q2", "series capacitor", 1},
      {"bpfpfb4q15", "stage 1 input resistor", 6.1f},
      {"bpfpfb4q15", "stage 1 ground resistor", 0.5f},
      {"bpfpfb4q15", "stage 1 feedback resistor", 6.1f},
      {"bpfpfb4q15", "stage 2 coupling resistor", 6.1f},
      {"bpfpfb4q15", "stage 2 feedback resistor", 6.4f},
      {"bpfpfb4q15", "positive feedback resistor", 3.55f},
      {"bandreject6q5", "stage 1 input resistor", 4},
      {"bandreject6q5", "stage 1 ground resistor", 0.165f},
      {"bandreject6q5", "stage 1 feedback resistor", 16},
      {"bandreject6q5", "stage 2 summing input resistor", 1},
      {"bandreject6q5", "stage 2 coupling resistor", 2},
      {"bandreject6q5", "stage 2 feedback resistor", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + ": " + c.role);
    const DesignEntry* entry = designWithLabel(c.label);
    ASSERT_NE(entry, nullptr);
    const auto values = designValuesAt(*entry, 1, 100);
    ASSERT_TRUE(values);
    int found = 0;
    for (const CircuitPart& part : buildDesignCircuit(*entry, *values).whole.parts) {
      if (designRoleText(part.designRole) != c.role) continue;
      EXPECT_EQ(part.value, c.value);
      ++found;
    }
    EXPECT_EQ(found, 1);
  }
}

// Only hpf2bw1's gain ground resistor stands for an absent one, and it is flagged in every
// design circuit made from its values: as computed, and in a tolerance build whose value has
// moved off the table's.
TEST(DesignCircuit, OnlyTheAbsentResistorIsFlaggedOpen) {
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      SCOPED_TRACE(std::string(entry.label));
      const DesignValues values = *designValuesAt(entry, 1, 100);
      const TrialBuilds builds(entry, values, ToleranceRun{0.01, 0.05, 1, 3});
      for (const DesignCircuit& circuit : {buildDesignCircuit(entry, values), builds.build(0)}) {
        int open = 0;
        for (const CircuitPart& part : circuit.whole.parts) {
          if (!part.open) continue;
          ++open;
          EXPECT_EQ(designRoleText(part.designRole), "gain ground resistor");
        }
        EXPECT_EQ(open, entry.label == std::string_view("hpf2bw1") ? 1 : 0);
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
