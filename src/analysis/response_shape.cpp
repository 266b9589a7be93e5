#include "analysis/response_shape.h"

#include "analysis/quick_figures.h"

namespace quorvel {

ResponseShape responseShape(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  const DesignCircuit circuit = buildDesignCircuit(entry, values);
  const DesignTransfer t = designTransfer(circuit, nominalHz);
  const DesignFigures figures = figuresOfTransfer(entry, t, nominalHz);
  ResponseShape shape;
  shape.step = stepResponse(t.whole.numerator, t.whole.denominator, nominalHz, t.poles, figures.gain);
  shape.delay = groupDelayFigures(entry, t.whole.numerator, t.whole.denominator, nominalHz, t.poles);
  return shape;
}

}  // namespace quorvel
