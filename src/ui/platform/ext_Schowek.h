// Keeps the user's clipboard while an editor passes its own data through it: one saved copy
// for the whole program of the plain-text and rich-text formats (other formats are not
// kept). Failures are shown in an error box, never passed on. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace lurax {

// The kept formats: plain text (1) and the two formats registered under the names below.
inline constexpr std::uint32_t kCfText = 1;
inline constexpr const char* kCfRtfName = "Rich Text Format";
inline constexpr const char* kCfRtfNoObjectsName = "Rich Text Format Without Objects";
std::uint32_t RegisterClipboardFormat(const std::string& name);  // the same number per name

// True when a copy was saved; false when one exists already (it stays) or saving failed.
bool SaveClipboard();
// True when the clipboard was refilled from the copy; the copy is freed in every case.
bool RestoreClipboard();
bool HasSavedClipboard();

}  // namespace lurax
