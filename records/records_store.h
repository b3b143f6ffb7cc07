#pragma once

// Records and statistics of one board style.
struct RecordsStore {
};
