// The locks SQLite holds on the store file and its index, kept where no other handle of the process
// can drop them.
#pragma once

// POSIX record locks belong to the process: closing any descriptor of a file drops every lock the
// process holds on it, so a single open and close of the store file anywhere in the process (a copy,
// a checksum, a preview) would leave SQLite's connections without their locks, and another process
// could then checkpoint and remove the write-ahead log under them. Installed, SQLite's file layer
// takes each lock as a lock of one open file description per file, which belongs to that
// description alone (Linux open file description locks): within the process the locks behave as
// before, other processes see them as before, and no other descriptor's close releases them.
namespace SqliteFileLocks {

// Installs the lock handling into SQLite's file layer, once per process, before SQLite opens a file.
void install();

} // namespace SqliteFileLocks
