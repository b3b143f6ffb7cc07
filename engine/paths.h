#pragma once

#include <string>

// The user's data directory for records files, reports, screenshots and
// sounds: $XDG_DATA_HOME/Zandrel, or ~/.local/share/Zandrel.
std::string UserDataDir();
// The configuration file: $XDG_CONFIG_HOME/Zandrel/Zandrel.conf, or
// ~/.config/Zandrel/Zandrel.conf.
std::string ConfigFilePath();
// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir);
