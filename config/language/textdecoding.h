// Language files made on Windows are in the GBK code page; newer ones may be
// UTF-8. Both are turned into UTF-8 text here.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

bool IsValidUtf8(std::string_view bytes);

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is
// dropped), else GBK. Bytes that are not GBK either become U+FFFD.
std::string DecodeLanguageFile(std::string_view bytes);

// Each byte as the Latin-1 character it stands for, in UTF-8 (the module's
// version text is single-byte text).
std::string Latin1ToUtf8(std::string_view bytes);

} // namespace cfg
