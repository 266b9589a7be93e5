#pragma once
// The reference figures of the 117 designs (tests/data/design-figures.csv): for each label,
// each column's value, or nothing where the cell is empty.

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {

using ReferenceRow = std::map<std::string, std::optional<double>>;

inline std::vector<std::string> csvCells(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();  // the file has DOS line ends
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

inline std::map<std::string, ReferenceRow> readReferenceFigures() {
  std::ifstream in(std::string(QUORVEL_TEST_DATA_DIR) + "/design-figures.csv");
  std::map<std::string, ReferenceRow> rows;
  std::string line;
  if (!std::getline(in, line)) return rows;
  const std::vector<std::string> header = csvCells(line);
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = csvCells(line);
    if (cells.empty() || cells[0].empty()) continue;
    ReferenceRow& row = rows[cells[0]];
    for (std::size_t i = 1; i < header.size(); ++i) {
      row[header[i]] = i < cells.size() && !cells[i].empty() ? std::optional(std::stod(cells[i]))
                                                             : std::nullopt;
    }
  }
  return rows;
}

}  // namespace quorvel
