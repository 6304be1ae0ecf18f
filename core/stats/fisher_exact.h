#pragma once
// Fisher's exact test on a 2×2 table and the Benjamini–Hochberg adjustment.
//
// Functions of their arguments alone: safe for concurrent access.

#include <cstdint>
#include <span>
#include <vector>

namespace bazi {

// A 2×2 table given by its margins: `k` of the `n` charts of a group have a
// feature that `K` of all `N` charts have, i.e. [k, n−k; K−k, (N−n)−(K−k)].
struct FeatureTable {
  uint64_t k, n, K, N;
};

// Whether the counts make a table: k ≤ n ≤ N, k ≤ K ≤ N and n−k ≤ N−K.
bool isTable(const FeatureTable& table);

// The two-sided p-value: the probability, with the margins fixed, of every
// table no more likely than this one (likelihoods equal within a relative
// 1e-7 count as equal). Probabilities below the range of a double count as 0.
// Throws std::invalid_argument when the counts make no table, or when N does
// not fit 32 bits.
double fisherTwoSided(const FeatureTable& table);

// Benjamini–Hochberg q-values of `p`, in the order of `p`.
std::vector<double> benjaminiHochberg(std::span<const double> p);

}  // namespace bazi
