#pragma once

#include <cstdint>

// A byte count as display text: "512 B", "1.5 KB", "23.4 MB", "1.02 GB" (binary units, three
// significant digits from KB up). A negative count reads as "0 B". A new text on the C heap: release
// with free. Null only when memory runs out.
char16_t* GetFormatSizeFromBytes(std::int64_t bytes);
