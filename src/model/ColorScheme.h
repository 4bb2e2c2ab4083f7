#pragma once
// The interface style a colour is drawn in.

namespace duovella {

enum class ColorScheme { light, dark };

}  // namespace duovella
