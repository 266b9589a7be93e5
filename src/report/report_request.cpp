#include "report/report_request.h"

#include "catalogue/design_catalogue.h"

namespace quorvel {

const DesignEntry* designLabelled(std::string_view label) { return designWithLabel(label); }

Result<DesignPoint> designPointAt(const DesignEntry& design, float capacitorC, float frequencyHz) {
  const Result<DesignValues> values = designValuesAt(design, capacitorC, frequencyHz);
  if (!values.ok()) return values.refusal();
  return DesignPoint{&design, capacitorC, frequencyHz, values.value()};
}

std::optional<SinglePoleOpAmp> ReportRequest::opAmp() const {
  if (!gbwHz) return std::nullopt;
  return SinglePoleOpAmp{*gbwHz, openLoopGain};
}

}  // namespace quorvel
