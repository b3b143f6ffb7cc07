#pragma once

#include <string>

// Points HOME and the XDG directories at a fresh temporary directory.
void PrepareTestHome();
// The temporary home made by PrepareTestHome.
const std::string& TestHome();
// Releases what tests kept alive before the toolkit shuts down.
void ReleaseTestObjects();
