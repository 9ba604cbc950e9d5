#pragma once
// The largest values a survey holds, kind by kind. A typed value beyond its
// kind's bound is refused where it is typed (model/TypedBoxes.h, the grids'
// cells); a drawing leaves a point beyond the coordinates' bound out of the
// extent it generates, so one such point cannot shrink the rest to nothing.
// Each bound is far beyond any job in any unit the program offers (links,
// feet, chains, metres) and well inside what the drawing's index and view
// can place.

#include <cmath>

// Grid coordinates: every grid in use, a UTM northing south of the equator
// included, lies within ten thousand kilometres of its origin.
inline constexpr double kSurveyCoordinateLimit = 1e7;
// A line's length, an offset, a grid interval.
inline constexpr double kSurveyDistanceLimit = 1e7;
// An area: a million square kilometres in square metres.
inline constexpr double kSurveyAreaLimit = 1e12;
// A text's height, a label's or a symbol's size.
inline constexpr double kSurveySizeLimit = 1e4;
// Any other number typed: a scale factor, a tolerance, a time.
inline constexpr double kSurveyNumberLimit = 1e7;

// True for a coordinate a survey can hold (a NaN is none).
inline bool IsSurveyCoordinate(double value) { return std::fabs(value) <= kSurveyCoordinateLimit; }
