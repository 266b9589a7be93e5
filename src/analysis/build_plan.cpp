#include "analysis/build_plan.h"


namespace quorvel {

namespace {

CheckedSet checked(const DesignEntry& entry, const FilterClaim& claim, ValueSet set, double nominalHz) {
  DesignCheck check =
      checkFigures(claim, analyseDesign(claim, buildDesignCircuit(entry, set.values), nominalHz), nominalHz);
  check.entry = &entry;
  return {std::move(set), std::move(check)};
}

// The design's claims with what the choices add to them.
FilterClaim claimWith(const DesignEntry& entry, const BuildChoices& choices) {
  FilterClaim claim = claimOf(entry);
  if (claim.rejectionDb && choices.rejectionDb) claim.rejectionDb = choices.rejectionDb;
  if (entry.family == Family::LowPass || entry.family == Family::HighPass) claim.mask = choices.mask;
  return claim;
}

}  // namespace

const CheckedSet& BuildPlan::built() const {
  switch (buildSet.kind) {
    case ValueSetName::Kind::Table: return table;
    case ValueSetName::Kind::Exact: return exact;
    case ValueSetName::Kind::Series: return standard;
  }
  return standard;
}

BuildPlan planBuild(const DesignEntry& entry, float capacitorC, float frequencyHz,
                    const DesignValues& table, const BuildChoices& choices) {
  BuildPlan plan;
  plan.entry = &entry;
  plan.capacitorC = capacitorC;
  plan.frequencyHz = frequencyHz;
  plan.run = choices.run;
  plan.standardFromTable = choices.snapTable;
  const double f = frequencyHz;
  const FilterClaim claim = claimWith(entry, choices);
  plan.table = checked(entry, claim, valueSet(entry, table, f, ValueSetName{ValueSetName::Kind::Table}), f);
  ValueSet exact = valueSet(entry, table, f, ValueSetName{ValueSetName::Kind::Exact});
  if (choices.capacitorSeries) {
    // The exact resistors are solved for the standard capacitors chosen with them.
    const std::string series = seriesName(*choices.capacitorSeries);
    plan.capacitors = chooseCapacitors(entry, table, f, *choices.capacitorSeries, choices.autoSeries ? ESeries::E96 : choices.series);
    if (plan.capacitors) {
      exact.values = plan.capacitors->exact.values;
      exact.realisable = plan.capacitors->exact.realisable;
      exact.notes = plan.capacitors->exact.notes;
      plan.capacitorNotes.push_back("The capacitors are " + series + " values near the table's, chosen with the resistors (" +
                                    std::to_string(plan.capacitors->combinations) + " combinations); the resistors are solved for them.");
    } else {
      plan.capacitorNotes.push_back("No " + series + " capacitors near the table's let the resistors realise the label; the "
                                    "capacitors stay as they are.");
    }
  } else if (!capacitorsInSeries(entry, table, ESeries::E12)) {
    plan.capacitorNotes.push_back("A capacitor is no E12 value; --cap-series E12 (or E6, E24, ...) picks standard ones and "
                                  "solves the resistors for them.");
  }
  plan.exact = checked(entry, claim, std::move(exact), f);
  plan.reach = seriesReach(entry, choices.snapTable ? table : plan.exact.set.values, f, choices.maxError);
  plan.autoSeries = choices.autoSeries;
  const ESeries series = choices.autoSeries ? plan.reach.autoSeries() : choices.series;
  ValueSet standard{ValueSetName{ValueSetName::Kind::Series, series}, table, true, {}};
  standard.values = plan.reach.of(series).standard.values;
  plan.standard = checked(entry, claim, std::move(standard), f);
  plan.buildSet = choices.buildSet.value_or(ValueSetName{ValueSetName::Kind::Series, series});
  const DesignValues& built = plan.built().set.values;
  if (choices.yield) {
    plan.yield = chooseTolerances(claim, buildDesignCircuit(entry, built), f, *choices.yield, plan.run);
    if (plan.yield->chosen) {
      plan.run.resistorTolerance = plan.yield->chosen->resistor;
      plan.run.capacitorTolerance = plan.yield->chosen->capacitor;
      plan.run.trials = plan.yield->tried.back().builds;  // as many as decided the pair
    }
  }
  plan.tolerances = runTolerances(claim, buildDesignCircuit(entry, built), f, plan.run);
  plan.sensitivities = partSensitivities(entry, built, f);
  plan.shape = responseShape(entry, built, f);
  plan.headroom = headroomOf(entry, built, f, choices.swingVpp);
  plan.noise = noiseFigures(buildDesignCircuit(entry, built), entry.family, f, choices.opAmpNoise,
                            choices.noiseBand.value_or(defaultNoiseBand(entry.family, f)), choices.swingVpp);
  return plan;
}

}  // namespace quorvel
