#pragma once
// Rows of 26 texts made on one thread and taken on another: a spreadsheet's
// rows read and cast on a thread of their own while the caller's thread
// writes them, so that neither waits for the other's work. Rows travel in
// batches, at most a few batches ahead, so a slow taker holds the maker back;
// the order is kept.
//
// handRowsOver starts and ends the making thread itself.

#include <cstddef>
#include <functional>

#include "records/edit_ports.h"

namespace bazi {

// Hands one row over; the texts are copied before it returns.
using RowPut = std::function<void(const RecordFields&)>;

// Runs `make` on a thread of its own, giving it the put that hands its rows
// over, and `take` on the caller's thread for every row in the order made,
// then `tell` with the number of rows taken after each batch. Returns once
// both are done. An exception from either side ends both and is thrown here
// (from `take` first); the rows taken before it stay taken.
void handRowsOver(const std::function<void(const RowPut&)>& make,
                  const std::function<void(const RecordFields&)>& take,
                  const std::function<void(size_t taken)>& tell);

}  // namespace bazi
