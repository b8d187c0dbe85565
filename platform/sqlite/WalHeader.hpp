#pragma once
// The header of a database's write-ahead log ("<file>-wal"). SQLite quietly ignores a log whose
// header is damaged, and with it every write it held that had not yet been copied into the
// file; reading the header first lets the store say so and keep the log for recovery.
#include <filesystem>

namespace platform::sqlite {

// True when `wal` holds a log (32 bytes or more) whose header fails its own checksum or has
// no log's magic number. A missing or empty log is sound: it holds nothing.
bool walHeaderDamaged(const std::filesystem::path& wal);

}  // namespace platform::sqlite
