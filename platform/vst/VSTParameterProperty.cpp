/*
 * Converts parameter values linearly between their own units and 0..1, calculating in double and
 * clamping to the ends.
 */
#include "platform/vst/VSTParameterProperty.h"

#include <cmath>

float TVSTParameterProperty::ToNormalized(float Value) const {
  const double range = double(Max) - double(Min);
  if (!(range != 0.0) || std::isnan(Value)) return 0.0f;
  // A reversed range works too: Min 10, Max 0, Value 5 gives 0.5.
  const double n = (double(Value) - double(Min)) / range;
  if (n <= 0.0) return 0.0f;
  if (n >= 1.0) return 1.0f;
  return float(n);
}

float TVSTParameterProperty::FromNormalized(float Normalized) const {
  double n = Normalized;
  if (std::isnan(n) || n < 0.0) n = 0.0;
  if (n > 1.0) n = 1.0;
  return float(double(Min) + (double(Max) - double(Min)) * n);
}
