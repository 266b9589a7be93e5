#include "report/report_request.h"

#include "design/design_catalogue.h"

namespace quorvel {

const DesignEntry* designLabelled(std::string_view label) { return designWithLabel(label); }

std::optional<DesignPoint> designPointAt(const DesignEntry& design, float capacitorC, float frequencyHz,
                                         std::string* why) {
  const std::optional<DesignValues> values = designValuesAt(design, capacitorC, frequencyHz, why);
  if (!values) return std::nullopt;
  return DesignPoint{&design, capacitorC, frequencyHz, *values};
}

std::optional<SinglePoleOpAmp> ReportRequest::opAmp() const {
  if (!gbwHz) return std::nullopt;
  return SinglePoleOpAmp{*gbwHz, openLoopGain};
}

}  // namespace quorvel
