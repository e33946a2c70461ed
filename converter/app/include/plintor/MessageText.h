#pragma once

#include <string>
#include <string_view>

namespace Plintor {

// A message as one line of valid UTF-8: texts from a drawing or a path can hold any byte, and the
// caller reads standard error line by line and as UTF-8 (one bad byte would cost it the whole text).
// Control characters (C0 and DEL) and the bytes of ill-formed sequences become "\xNN"; everything
// else is kept as it is.
std::string OneLineMessage(std::string_view text);

}  // namespace Plintor
