#include "compute/RouteComputation.h"

#include "compute/AngleMath.h"
#include "model/Angle.h"
#include "model/Workspace.h"
#include "platform/Format.h"

double RouteComputation::DmsToRadians(double packed) {
    // The order of the scaling is part of the result: legs computed
    // elsewhere must agree to the last bit.
    return angle_math_detail::PackedToDegrees(packed) * 3.141592653589793 / 180.0;
}

double RouteComputation::RadiansToDms(double radians) { return RadiansToDmsValue(radians); }

double RouteComputation::RoundDecimals(double value, int16_t decimals) {
    // Through the text, so that the value is what a report prints.
    return ParseDouble(Format("%.*f", static_cast<int>(decimals), value));
}

double RouteComputation::RoundToJobDecimals(double value) {
    const JobInfo* job = theWorkspace().GetJobInfo();
    int16_t decimals = 3;
    switch (job ? job->GetDistanceDecimals() : 0) {
        case 1: decimals = 1; break;
        case 2: decimals = 2; break;
        default: break;
    }
    return RoundDecimals(value, decimals);
}

double RouteComputation::RoundBearing(double packed) {
    const Angle bearing(packed, kAnglePacked);
    return bearing.GetRoundedValue();
}
