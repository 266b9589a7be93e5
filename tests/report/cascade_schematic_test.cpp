// The cascade's drawing names each op-amp's output node, as the netlist and the op-amp needs
// name it, so that a reader finds "E3 driving o3a" in the picture.

#include "report/cascade_schematic.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

// `word` stands in `text` with no letter or digit either side.
int wordCount(const std::string& text, const std::string& word) {
  auto inWord = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !inWord(text[at - 1])) && (end == text.size() || !inWord(text[end]))) ++count;
  }
  return count;
}

TEST(CascadeSchematic, NamesEveryAmplifiersOutput) {
  struct Case {
    Family family;
    Response response;
    int order;
    Topology topology;
    double gain;
    double q = 0;  // of a band-pass or band-reject
  };
  const Case cases[] = {{Family::LowPass, Response::Bessel, 5, Topology::UnityGain, 1},
                        {Family::LowPass, Response::Butterworth, 6, Topology::EqualComponent, 10},
                        {Family::LowPass, Response::Chebyshev, 8, Topology::MultipleFeedback, 1},
                        {Family::HighPass, Response::Butterworth, 5, Topology::UnityGain, 4},
                        {Family::LowPass, Response::Butterworth, 10, Topology::EqualComponent, 40},
                        {Family::BandPass, Response::Butterworth, 2, Topology::PositiveFeedback, 2, 5},
                        {Family::BandReject, Response::Butterworth, 2, Topology::TwoAmplifier, 1, 2}};
  for (const Case& c : cases) {
    FilterRequest asked;
    asked.family = c.family;
    asked.prototype = {c.response, c.order, 0.5, false};
    asked.frequencyHz = 1000;
    asked.topology = c.topology;
    asked.capacitorFarads = 10e-9;
    asked.gain = c.gain;
    if (c.q > 0) asked.q = c.q;
    const FilterDesign d = designFilter(asked).value();
    SCOPED_TRACE(describeFilter(d));
    const std::string drawing = cascadeSchematic(d.circuit.whole, d.stages);
    ASSERT_GE(d.circuit.whole.amplifiers.size(), 2u);
    for (const OpAmp& a : d.circuit.whole.amplifiers) {
      const std::string& node = d.circuit.whole.nodeNames[static_cast<std::size_t>(a.output)];
      // Once where the row ends and once more where the next row starts, or once between blocks.
      EXPECT_GE(wordCount(drawing, node), 1) << a.name << " drives " << node << "\n" << drawing;
      EXPECT_EQ(wordCount(drawing, a.name), 1) << drawing;
    }
  }
}

}  // namespace
}  // namespace quorvel
