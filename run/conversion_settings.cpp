/*
 * Maps ConversionSettings onto the inputs of both directions of conversion. GenerateGpxInputFor
 * fills a Generate-GPX input with texts. ReverseSettingsFor reads texts into numbers for the way
 * back and stops at the first one that fails. Both choose the shift the same way: a solved shift
 * in force for the selected datum wins over that datum's typed shift. The shifts array holds the
 * typed shifts in kPlaneDatums order, and typedShiftOf looks them up. ExactText turns solved
 * numbers into text that reads back exactly.
 */
#include "run/conversion_settings.h"

#include <charconv>

#include "run/parameter_check.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "text/quote.h"

namespace wayfrel {

// A linear search over the three plane datums; any datum not among them, such as WGS-84, yields
// -1.
int PlaneDatumIndex(Datum datum) {
    for (std::size_t i = 0; i < kPlaneDatums.size(); ++i) {
        if (kPlaneDatums[i] == datum) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TypedShift& ConversionSettings::typedShiftOf(Datum of) {
    const int index = PlaneDatumIndex(of);
    // A datum without a shift of its own (index -1) falls back to slot 0, BJ-54's, so the
    // reference is always in range.
    return shifts[index < 0 ? 0 : static_cast<std::size_t>(index)];
}

const TypedShift& ConversionSettings::typedShiftOf(Datum of) const {
    const int index = PlaneDatumIndex(of);
    return shifts[index < 0 ? 0 : static_cast<std::size_t>(index)];
}

const TypedShift& ConversionSettings::typedShift() const {
    return typedShiftOf(datum);
}

ConversionSettings DefaultConversionSettings() {
    ConversionSettings settings;
    for (std::size_t i = 0; i < kPlaneDatums.size(); ++i) {
        // Slot i gets the starting shift of kPlaneDatums[i], which keeps the array in that order.
        const ShiftTexts shift = DefaultShiftFor(DatumInfoOf(kPlaneDatums[i]).code);
        settings.shifts[i] = {std::string(shift.dx), std::string(shift.dy), std::string(shift.dz)};
    }
    return settings;
}

std::string ExactText(double value) {
    char buffer[400];
    // to_chars in fixed format without a precision writes the shortest digits that round-trip, and
    // the longest fixed text of any finite double fits in 400 chars.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

GenerateGpxInput GenerateGpxInputFor(std::string listText, const ConversionSettings& settings) {
    GenerateGpxInput input;
    input.listText = std::move(listText);
    input.system = settings.datum;
    input.lo = settings.lo;
    input.h = settings.h;
    // The datum, Lo and H are copied above even here, because the run still reads Lo and H.
    if (settings.system) {
        input.defined = settings.system;
        return input;  // Lo and the shift keep their defaults, unused
    }
    // Solved values go through ExactText, so the run reads back the very doubles the solver
    // produced (0.1 becomes "0.1").
    if (const Shift* seven = settings.solvedShiftInForce()) {
        const SevenParameters& p = seven->parameters;
        input.dx = ExactText(p.dx);
        input.dy = ExactText(p.dy);
        input.dz = ExactText(p.dz);
        input.rx = ExactText(p.rx);
        input.ry = ExactText(p.ry);
        input.rz = ExactText(p.rz);
        input.ppm = ExactText(p.ppm);
    } else {
        const TypedShift& shift = settings.typedShift();
        input.dx = shift.dx;
        input.dy = shift.dy;
        input.dz = shift.dz;
    }
    return input;
}

std::variant<ReverseSettings, std::string> ReverseSettingsFor(const ConversionSettings& settings) {
    ReverseSettings reverse;
    ReverseParameters& parameters = reverse.parameters;
    std::string failure;
    // Only the first failure is kept; later calls return at once, so the message names the
    // earliest bad parameter in the order Lo, dx, dy, dz, H.
    const auto read = [&](const char* label, const std::string& text, double& into) {
        if (!failure.empty()) {
            return;
        }
        // The reading and ranges the Generate-GPX run takes (both directions).
        const ParameterReading reading = ReadParameter(label, text);
        if (reading.value) {
            into = *reading.value;
        } else {
            failure = ParameterMessage(label, text, reading);
        }
    };
    // Lo is read only when it sets the meridian; with zones its text is ignored, so a bad Lo does
    // not stop the way back.
    if (settings.meridian == MeridianChoice::kLo) {
        double lo = 0.0;
        read("Lo", settings.lo, lo);
        if (failure.empty()) {
            // Once Lo reads as a number, it must also be a valid packed angle.
            if (std::optional<std::string> problem = PackedAngleProblem("Lo", settings.lo, lo)) {
                failure = std::move(*problem);
            }
        }
        parameters.lo = lo;
    } else {
        parameters.zoneWidth =
            settings.meridian == MeridianChoice::kZone6 ? ZoneWidth::kSix : ZoneWidth::kThree;
    }
    parameters.zonePrefix = settings.zonePrefix;
    // Solved parameters are already numbers and need no reading; only a typed shift is read.
    if (const Shift* seven = settings.solvedShiftInForce()) {
        const SevenParameters& p = seven->parameters;
        parameters.dx = p.dx;
        parameters.dy = p.dy;
        parameters.dz = p.dz;
        parameters.rx = p.rx;
        parameters.ry = p.ry;
        parameters.rz = p.rz;
        parameters.ppm = p.ppm;
    } else {
        const TypedShift& shift = settings.typedShift();
        read("dx", shift.dx, parameters.dx);
        read("dy", shift.dy, parameters.dy);
        read("dz", shift.dz, parameters.dz);
    }
    // H is read last, into defaultHeight, the height given to points that have none.
    read("H", settings.h, reverse.defaultHeight);
    // After a failure some fields may be half filled, so only the message is returned.
    if (!failure.empty()) {
        return failure;
    }
    return reverse;
}

}  // namespace wayfrel
