#pragma once

#include <vector>

#include "ellipsoid.h"
#include "wgs84_to_plane.h"

namespace wayfrel {

// Wgs84ToPlane for a series of points, fused: the steps (WGS-84 geodetic to
// earth-centred, the inverse of the three- or seven-parameter shift, earth-
// centred to geodetic on the local ellipsoid, transverse Mercator) are done in
// one pass on sines, cosines and tangents, with everything that depends only
// on the run (ellipsoid and series coefficients, the shift turned into the
// frame of each central meridian) derived once. Per point: two sine-cosine
// pairs, one logarithm and, beyond about 14° from the meridian, one
// arctangent; no allocation.
//
// - Earth-centred coordinates are taken in the frame turned to the central
//   meridian, so that the longitude difference comes out as a cosine and a
//   sine without an arctangent.
// - Geodetic latitude: one step of Bowring's formula from the parametric
//   latitude of the point's normal, which comes from the point's height
//   estimated to a few metres (its WGS-84 height less the shift along the
//   normal); within 12 km of the ellipsoid the step leaves below 1e-10 m,
//   the rest is double rounding (a few 1e-9 m, the height too).
// - Transverse Mercator: Krüger's series to sixth order in the third
//   flattening n, GeographicLib's TransverseMercator's coefficients (error
//   below 5 nm within 35° of the central meridian); the conformal latitude
//   from its sixth-order Fourier series in the latitude (truncation below
//   1e-18 rad). Both are summed as sin 2x times a polynomial in cos 2x, with
//   the double angles algebraic in the tangents.
//
// Accuracy: the fused arithmetic agrees with the step-by-step Wgs84ToPlane
// (GeographicLib's exact Geocentric and TransverseMercator) to 1e-8 m in x, y
// and h (largest found 8.8e-9 m), checked on dense grids over every zone of
// China and out to 35° from the central meridian; against PROJ both differ by
// the same 0.006–0.015 mm (the ellipsoids' own description).
// Convert goes further: its x, y (zone number included) and h written to three
// decimals (correctly rounded) give exactly the texts of Wgs84ToPlane, because
// a point whose fused value lies within 1 µm of a half millimetre, and every
// point outside the fused domain (latitude beyond ±89°, height beyond ±10 km,
// local height beyond ±12 km, longitude beyond ±179° when the zone is chosen
// per point, within 6 mm of a zone edge or of the 35° reach, a zone without
// number, anything not finite), is converted by Wgs84ToPlane itself. Meridian
// and zone number are always exactly its, and it throws exactly where
// Wgs84ToPlane throws. No NaN or infinity comes out.
class Wgs84ToPlaneConverter {
  public:
    // Throws what Wgs84ToPlane's constructor throws (ZoneNumberError for a
    // fixed Lo without a zone number, ArithmeticError for a non-finite one).
    Wgs84ToPlaneConverter(const Ellipsoid& local, const ReverseParameters& parameters);

    // Throws ArithmeticError and ZoneNumberError as Wgs84ToPlane::Convert.
    PlaneCoordinates Convert(double latitude, double longitude, double height) const;

    // The fused arithmetic alone, without the millimetre guard: false (and
    // `out` untouched) for a point outside the fused domain. Never throws.
    bool ConvertFused(double latitude, double longitude, double height,
                      PlaneCoordinates& out) const;

    // The step-by-step conversion the guard falls back to.
    const Wgs84ToPlane& stepByStep() const { return exact_; }

  private:
    // The shift and the sine and cosine of one central meridian, in the frame
    // turned to that meridian.
    struct Frame {
        double meridian = 0.0;  // degrees
        int zone = 0;
        bool zoneKnown = false;
        double shift[3] = {0, 0, 0};
        double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    };
    void Prepare(Frame& frame, double meridian) const;

    Wgs84ToPlane exact_;
    ReverseParameters parameters_;
    bool sevenParameter_ = false;
    double scaleChange_ = 0.0;  // 1 − 1/(1 + s): the shift's scale on lengths back
    bool fixed_ = false;
    // The inverse shift in the earth-centred frame: local = A·(wgs − d).
    double inverse_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // WGS-84
    double wA_, wE2_, wOneMinusE2_, inverseWgsA_;
    // Local ellipsoid (a and the flattening as GeographicLib takes them)
    double a_, e2_, oneMinusE2_, e2OverOneMinusE2_, bOverA_, aOverB_, ePrime2B_, e2A_;
    double semiMajorChange_;  // a − a(WGS-84)
    // Conformal minus geodetic latitude, and Krüger's series, each as
    // sin 2x times a polynomial in cos 2x (coefficients from the constant).
    double conformal_[6];
    double kruger_[6];
    double a1_;                  // rectifying radius A
    double reachCos_;            // cosine of the largest longitude difference taken
    bool usable_ = false;        // all of the above finite
    Frame fixedFrame_;           // the meridian Lo
    std::vector<Frame> frames_;  // every meridian of the width, west to east
};

}  // namespace wayfrel
