#pragma once
// What the four table files share: a table's rows, each naming its fields, turned into the
// DesignEntry list the rest of the program reads.

#include <array>
#include <cstddef>
#include <utility>

#include "catalogue/design_entry.h"

namespace quorvel {

// The entries of `rows`, each made by `entryOf`, in the rows' order.
template <class Row, std::size_t N, class Convert>
constexpr std::array<DesignEntry, N> designEntries(const Row (&rows)[N], Convert entryOf) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<DesignEntry, N>{{entryOf(rows[I])...}};
  }(std::make_index_sequence<N>{});
}

// Two lists of entries as one, `a` first.
template <std::size_t N, std::size_t M>
constexpr std::array<DesignEntry, N + M> joined(const std::array<DesignEntry, N>& a,
                                                const std::array<DesignEntry, M>& b) {
  return [&]<std::size_t... I, std::size_t... J>(std::index_sequence<I...>,
                                                 std::index_sequence<J...>) {
    return std::array<DesignEntry, N + M>{{a[I]..., b[J]...}};
  }(std::make_index_sequence<N>{}, std::make_index_sequence<M>{});
}

}  // namespace quorvel
