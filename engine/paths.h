#pragma once

#include <string>

// The user's home: $HOME, or the user database's entry when HOME is unset.
std::string HomeDir();
// The user's data directory for records files, reports, screenshots and
// sounds: $XDG_DATA_HOME/Zandrel, or ~/.local/share/Zandrel.
std::string UserDataDir();
// The configuration file: $XDG_CONFIG_HOME/Zandrel/Zandrel.conf, or
// ~/.config/Zandrel/Zandrel.conf.
std::string ConfigFilePath();
// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir);
// Whether a file can be made in a directory, tried with a file that is
// removed at once; on failure the reason is in errno.
bool CanCreateFilesIn(const std::string& dir);
// Replaces a file with new contents through a temporary file beside it
// (the path and ".XXXXXX"), keeping the old file's mode. On failure the
// old file is left whole, the temporary file is gone and the reason is in
// errno.
bool ReplaceFile(const std::string& path, const std::string& contents);
// Removes the temporary files that ReplaceFile (or the toolkit's own
// writer) left beside a file when the program was killed while writing.
void RemoveStaleTemporaryFiles(const std::string& path);
