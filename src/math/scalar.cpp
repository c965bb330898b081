/*
 * Float arguments select the float overloads of <cmath>; a domain error such as fsqrt(-1) gives
 * NaN.
 */
#include "math/scalar.hpp"

#include <cmath>

namespace math {

float fsin(float x) {
    return std::sin(x);
}
float fcos(float x) {
    return std::cos(x);
}
float fatan(float x) {
    return std::atan(x);
}
float fpow(float x, float y) {
    return std::pow(x, y);
}
float fsqrt(float x) {
    return std::sqrt(x);
}

}  // namespace math
