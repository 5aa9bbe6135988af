#pragma once
// The icon of a message box, for every program and window kit.
namespace platform {

enum class MessageIcon { None, Information, Warning, Stop };

} // namespace platform
