#pragma once
// The record file: the best finished Zinko-Speed total, kept between runs.

namespace zinko {

// Where the record is kept, relative to the program's directory.
inline constexpr const char* kRecordPath = "./pnt";

// Reads the record from an existing record file; without one the record stays as it is.
void readRecord();

// Writes the record file; also the last work of a program stopped by a signal.
void saveRecord();

}  // namespace zinko
