#pragma once

#include <cstddef>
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
// The directory part of a path ("." when it has none) and its last part.
std::string DirectoryPart(const std::string& path);
std::string BaseName(const std::string& path);
// Follows symbolic links from path to the file they name, so that the file
// is read, replaced and set aside in its own directory and the link stays.
// False (errno ELOOP) when the links go round.
bool FollowLinks(std::string& path);
// Replaces a file (through its links) with new contents through a temporary
// file beside it (the name and ".new-XXXXXX"), keeping the old file's mode or
// giving a new one the mode a new file gets. On failure the old file is left
// whole, the temporary file is gone and the reason is in errno.
bool ReplaceFile(const std::string& path, const void* data, size_t size);
// Removes the temporary files that ReplaceFile (or the toolkit's own
// writer) left beside a file, through its links, when the program was
// killed while writing.
void RemoveStaleTemporaryFiles(const std::string& path);
