#include "analysis/noise_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/nodal_analysis.h"
#include "analysis/transfer_function.h"

namespace quorvel {

namespace {

using Value = std::complex<double>;

// The node equations with the input shorted: unknowns are the node voltages (ground and the
// input left out) and one output current per op-amp; each op-amp adds V+ - V- = 0.
class NoiseModel {
 public:
  explicit NoiseModel(const Circuit& c) : circuit_(c) {
    index_.assign(static_cast<std::size_t>(c.nodeCount()), -1);
    for (int n = 0; n < c.nodeCount(); ++n) {
      if (n != Circuit::kGround && n != c.input) index_[static_cast<std::size_t>(n)] = nodes_++;
    }
    size_ = nodes_ + static_cast<int>(c.amplifiers.size());
  }

  // z with M^T z = e_output: the output's transfer from a current into node n is z[n], from a
  // voltage in op-amp k's non-inverting input z[row of k] (up to sign).
  std::vector<Value> adjoint(double hz) const {
    const Value s(0, 2 * std::numbers::pi * hz);
    const std::size_t n = static_cast<std::size_t>(size_);
    std::vector<Value> m(n * n, 0.0);
    auto at = [&](int r, int col) -> Value& { return m[static_cast<std::size_t>(r) * n + static_cast<std::size_t>(col)]; };
    for (const CircuitPart& p : circuit_.parts) {
      const Value y = p.kind == CircuitPart::Kind::Resistor ? Value(1 / p.siValue()) : s * p.siValue();
      const int a = row(p.nodeA), b = row(p.nodeB);
      if (a >= 0) at(a, a) += y;
      if (b >= 0) at(b, b) += y;
      if (a >= 0 && b >= 0) {
        at(a, b) -= y;
        at(b, a) -= y;
      }
    }
    for (std::size_t k = 0; k < circuit_.amplifiers.size(); ++k) {
      const OpAmp& amp = circuit_.amplifiers[k];
      const int r = nodes_ + static_cast<int>(k);
      if (row(amp.output) >= 0) at(row(amp.output), r) -= 1;  // its current into its output
      if (row(amp.plus) >= 0) at(r, row(amp.plus)) += 1;
      if (row(amp.minus) >= 0) at(r, row(amp.minus)) -= 1;
    }
    // Transpose, then solve by elimination with partial pivoting.
    std::vector<Value> t(n * n);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) t[i * n + j] = m[j * n + i];
    }
    std::vector<Value> z(n, 0.0);
    if (row(circuit_.output) >= 0) z[static_cast<std::size_t>(row(circuit_.output))] = 1;
    for (std::size_t c = 0; c < n; ++c) {
      std::size_t pivot = c;
      for (std::size_t r = c + 1; r < n; ++r) {
        if (std::abs(t[r * n + c]) > std::abs(t[pivot * n + c])) pivot = r;
      }
      if (pivot != c) {
        for (std::size_t j = 0; j < n; ++j) std::swap(t[c * n + j], t[pivot * n + j]);
        std::swap(z[c], z[pivot]);
      }
      for (std::size_t r = c + 1; r < n; ++r) {
        const Value f = t[r * n + c] / t[c * n + c];
        if (f == 0.0) continue;
        for (std::size_t j = c; j < n; ++j) t[r * n + j] -= f * t[c * n + j];
        z[r] -= f * z[c];
      }
    }
    for (std::size_t c = n; c-- > 0;) {
      for (std::size_t j = c + 1; j < n; ++j) z[c] -= t[c * n + j] * z[j];
      z[c] /= t[c * n + c];
    }
    return z;
  }

  Value at(const std::vector<Value>& z, int node) const {
    const int r = row(node);
    return r < 0 ? Value(0) : z[static_cast<std::size_t>(r)];
  }
  Value ofAmplifier(const std::vector<Value>& z, std::size_t k) const {
    return z[static_cast<std::size_t>(nodes_) + k];
  }

 private:
  int row(int node) const { return index_[static_cast<std::size_t>(node)]; }

  const Circuit& circuit_;
  std::vector<int> index_;
  int nodes_ = 0;
  int size_ = 0;
};

std::vector<double> densitiesOf(const Circuit& c, const NoiseModel& model, double hz, const OpAmpNoise& opAmps) {
  const std::vector<Value> z = model.adjoint(hz);
  const double fourKT = 4 * kBoltzmann * kNoiseKelvin;
  std::vector<double> d;
  for (const CircuitPart& p : c.parts) {
    if (p.kind != CircuitPart::Kind::Resistor) continue;
    d.push_back(std::abs(model.at(z, p.nodeA) - model.at(z, p.nodeB)) * std::sqrt(fourKT / p.siValue()));
  }
  for (std::size_t k = 0; k < c.amplifiers.size(); ++k) {
    const OpAmp& a = c.amplifiers[k];
    const double v = std::abs(model.ofAmplifier(z, k)) * opAmps.voltage;
    const double ip = std::abs(model.at(z, a.plus)) * opAmps.current, im = std::abs(model.at(z, a.minus)) * opAmps.current;
    d.push_back(std::sqrt(v * v + ip * ip + im * im));
  }
  return d;
}

double rootSumSquare(const std::vector<double>& d) {
  double sum = 0;
  for (double x : d) sum += x * x;
  return std::sqrt(sum);
}

}  // namespace

std::vector<double> noiseDensities(const DesignEntry& entry, const DesignValues& values, double hz,
                                   const OpAmpNoise& opAmps) {
  const Circuit c = buildDesignCircuit(entry, values).whole;
  return densitiesOf(c, NoiseModel(c), hz, opAmps);
}

NoiseFigures noiseFigures(const DesignEntry& entry, const DesignValues& values, double nominalHz,
                          const OpAmpNoise& opAmps) {
  return noiseFigures(buildDesignCircuit(entry, values), nominalHz, opAmps);
}

namespace {
// The noise figures over a band.
NoiseFigures bandNoise(const DesignCircuit& circuit, double nominalHz, const OpAmpNoise& opAmps, const NoiseBand& band);
}  // namespace

NoiseBand defaultNoiseBand(Family family, double nominalHz) {
  switch (family) {
    case Family::HighPass: return {nominalHz / 10, 1000 * nominalHz};
    case Family::BandReject: return {nominalHz / 1000, 1000 * nominalHz};
    default: return {kNoiseFromRatio * nominalHz, kNoiseToRatio * nominalHz};
  }
}

NoiseFigures noiseFigures(const DesignCircuit& circuit, Family family, double nominalHz, const OpAmpNoise& opAmps,
                          const NoiseBand& band, double swingVpp) {
  NoiseFigures f = bandNoise(circuit, nominalHz, opAmps, band);
  if (family != Family::BandReject) {
    const double gainAtF = std::abs(NodalModel(circuit.whole).responseAt(nominalHz));
    if (gainAtF > 0) f.inputDensityAtF = f.densityAtF / gainAtF;
  }
  f.fullScaleVpp = swingVpp;
  if (f.rmsVolts > 0) f.signalToNoiseDb = 20 * std::log10(swingVpp / (2 * std::numbers::sqrt2) / f.rmsVolts);
  return f;
}

NoiseFigures noiseFigures(const DesignCircuit& circuit, double nominalHz, const OpAmpNoise& opAmps) {
  return bandNoise(circuit, nominalHz, opAmps, {kNoiseFromRatio * nominalHz, kNoiseToRatio * nominalHz});
}

namespace {

NoiseFigures bandNoise(const DesignCircuit& circuit, double nominalHz, const OpAmpNoise& opAmps, const NoiseBand& band) {
  const Circuit& c = circuit.whole;
  const NoiseModel model(c);
  NoiseFigures f;
  f.opAmps = opAmps;
  f.fromHz = band.fromHz;
  f.toHz = band.toHz;
  for (const CircuitPart& p : c.parts) {
    if (p.kind == CircuitPart::Kind::Resistor) f.shares.push_back({p.name, p.designRole, 0, false});
  }
  for (const OpAmp& a : c.amplifiers) f.shares.push_back({a.name, std::nullopt, 0, false});

  // The grid: 200 points a decade, and dense across each resonance.
  std::vector<double> hz;
  const int points = static_cast<int>(std::ceil(std::log10(f.toHz / f.fromHz) * 200));
  for (int i = 0; i <= points; ++i) hz.push_back(f.fromHz * std::pow(f.toHz / f.fromHz, static_cast<double>(i) / points));
  for (const PolePair& p : transferFunctionOf(circuit, nominalHz).poles) {
    if (!(p.f0Hz > 0) || !std::isfinite(p.q) || std::fabs(p.q) < 0.5) continue;
    for (int t = -200; t <= 200; ++t) hz.push_back(p.f0Hz * (1 + t * 0.05 / (2 * std::fabs(p.q))));
  }
  std::erase_if(hz, [&](double x) { return !(x >= f.fromHz && x <= f.toHz); });
  std::sort(hz.begin(), hz.end());
  hz.erase(std::unique(hz.begin(), hz.end()), hz.end());

  std::vector<double> power(f.shares.size(), 0.0), previous;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const std::vector<double> d = densitiesOf(c, model, hz[i], opAmps);
    const double total = rootSumSquare(d);
    if (total > f.peakDensity) {
      f.peakDensity = total;
      f.peakDensityHz = hz[i];
    }
    if (i > 0) {
      for (std::size_t k = 0; k < d.size(); ++k) {
        power[k] += (hz[i] - hz[i - 1]) * (d[k] * d[k] + previous[k] * previous[k]) / 2;
      }
    }
    previous = d;
  }
  f.densityAtF = rootSumSquare(densitiesOf(c, model, nominalHz, opAmps));
  double sum = 0;
  std::size_t largest = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    f.shares[k].rmsVolts = std::sqrt(power[k]);
    sum += power[k];
    if (power[k] > power[largest]) largest = k;
  }
  if (!f.shares.empty()) f.shares[largest].largest = true;
  f.rmsVolts = std::sqrt(sum);
  return f;
}

}  // namespace

}  // namespace quorvel
