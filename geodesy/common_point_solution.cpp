#include "common_point_solution.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

#include "cartesian.h"
#include "checked_math.h"
#include "data_snooping.h"
#include "gauss_inverse.h"
#include "packed_angle.h"

namespace wayfrel {
namespace {

using checked::Finite;

// Unknowns: the shift at the centroid (3) and, for seven parameters, s and
// (1 + s)·r scaled by the spread (4). Fixed maximum sizes keep it off the heap.
constexpr int kMax = 7;
using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMax, kMax>;
using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMax, 1>;
using Design = Eigen::Matrix<double, 3, Eigen::Dynamic, 0, 3, kMax>;

// Below this reciprocal condition a system is taken to determine nothing.
constexpr double kSingular = 1e-12;
// Beyond this the condition number is reported as this (never infinity).
constexpr double kConditionCap = 1e18;

// What every point contributes, computed once.
struct Prepared {
    Eigen::Vector3d local;            // local earth-centred, m
    Eigen::Vector3d difference;       // WGS-84 minus local earth-centred, m
    Eigen::Vector3d north, east, up;  // unit vectors at the observed WGS-84 position
    Eigen::Vector3d observation;      // difference minus the mean difference
    Design design;                    // rows of the model about the centroid
};

// Decimal degrees as a packed angle ddd.mmss…, to within a few 10⁻¹⁴ of a
// degree (well under a micrometre).
double DecimalDegreesToPacked(double degrees) {
    Finite(degrees);
    const double magnitude = std::fabs(degrees);
    double whole = std::floor(magnitude);
    double minutes = (magnitude - whole) * 60.0;
    double wholeMinutes = std::floor(minutes);
    double seconds = (minutes - wholeMinutes) * 60.0;
    if (wholeMinutes >= 60.0) {
        whole += 1.0;
        wholeMinutes = 0.0;
        seconds = 0.0;
    }
    const double packed = whole + wholeMinutes / 100.0 + seconds / 10000.0;
    return Finite(degrees < 0.0 ? -packed : packed);
}

EarthCentredPair PairOf(const CommonPoint& point) {
    // The same calls, in the same order, as SolveShiftParameters.
    const Ellipsoid& localEllipsoid = EllipsoidFor(point.datumCode);
    const Coord3 plane = GaussInverse(point.x, point.y, point.L0, localEllipsoid);
    const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, point.H, localEllipsoid);
    const bool packed = point.wgs84Form == AngleForm::kPacked;
    const double B84 = packed ? point.B84 : DecimalDegreesToPacked(point.B84);
    const double L84 = packed ? point.L84 : DecimalDegreesToPacked(point.L84);
    const Coord3 wgs84 = GeodeticToCartesian(B84, L84, point.H84, EllipsoidFor("84"));
    return {local, wgs84, DmsToRad(B84), DmsToRad(L84), point.use};
}

Prepared Prepare(const EarthCentredPair& pair) {
    const Coord3& local = pair.source;
    const Coord3& wgs84 = pair.target;
    Prepared p;
    p.local = {local.C1, local.C2, local.C3};
    p.difference = {Finite(wgs84.C1 - local.C1), Finite(wgs84.C2 - local.C2),
                    Finite(wgs84.C3 - local.C3)};
    const double phi = pair.targetLatitude, lambda = pair.targetLongitude;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    p.north = {-sinPhi * cosLambda, -sinPhi * sinLambda, cosPhi};
    p.east = {-sinLambda, cosLambda, 0.0};
    p.up = {cosPhi * cosLambda, cosPhi * sinLambda, sinPhi};
    return p;
}

// Rows of d − d̄ = t + s·q + K(b)·q for q = (local − centroid) / spread, with
// K(b)·q = (bz·qy − by·qz, bx·qz − bz·qx, by·qx − bx·qy), the coordinate-frame
// rotation's off-diagonal part.
Design DesignRows(const Eigen::Vector3d& q, int unknowns) {
    Design a = Design::Zero(3, unknowns);
    a.leftCols(3).setIdentity();
    if (unknowns == 7) {
        a.col(3) = q;
        a(0, 5) = -q.z();
        a(0, 6) = q.y();
        a(1, 4) = q.z();
        a(1, 6) = -q.x();
        a(2, 4) = -q.y();
        a(2, 5) = q.x();
    }
    return a;
}

Residual ToResidual(const Prepared& p, const Eigen::Vector3d& v) {
    Residual r;
    r.north = Finite(p.north.dot(v));
    r.east = Finite(p.east.dot(v));
    r.up = Finite(p.up.dot(v));
    r.horizontal = Finite(std::hypot(r.north, r.east));
    return r;
}

// Projection onto the horizontal plane at the point.
Eigen::Matrix3d Horizontal(const Prepared& p) {
    return p.north * p.north.transpose() + p.east * p.east.transpose();
}

double ConditionOf(const Eigen::VectorXd& eigenvalues) {
    const double largest = eigenvalues.maxCoeff();
    const double smallest = eigenvalues.minCoeff();
    if (!(largest > 0.0) || smallest <= largest / kConditionCap) {
        return kConditionCap;
    }
    return largest / smallest;
}

// The textbook normal matrix of the seven parameters (m, ″, ppm) at the
// earth-centred local coordinates: its condition mirrors how far the shift at
// the earth's centre must be extrapolated from the points.
double EarthCentredCondition(const std::vector<Prepared>& prepared,
                             const std::vector<std::size_t>& used) {
    Eigen::Matrix<double, 7, 7> n = Eigen::Matrix<double, 7, 7>::Zero();
    const double k = kRadiansPerArcSecond;
    for (std::size_t i : used) {
        const Eigen::Vector3d& x = prepared[i].local;
        Eigen::Matrix<double, 3, 7> a = Eigen::Matrix<double, 3, 7>::Zero();
        a.leftCols(3).setIdentity();
        a.col(3) = x * 1e-6;
        a(1, 4) = x.z() * k;
        a(2, 4) = -x.y() * k;
        a(0, 5) = -x.z() * k;
        a(2, 5) = x.x() * k;
        a(0, 6) = x.y() * k;
        a(1, 6) = -x.x() * k;
        n.noalias() += a.transpose() * a;
    }
    return ConditionOf(
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 7, 7>>(n, Eigen::EigenvaluesOnly)
            .eigenvalues());
}

// The blunder test on the north and east rows of each point (its up row
// enters the solution but is not judged).
void Snoop(std::span<const EarthCentredPair> points, const std::vector<Prepared>& prepared,
           int unknowns, std::size_t minimum, const BlunderTestOptions& test,
           CommonPointSolution& solution) {
    solution.sigmaHorizontal = test.sigmaHorizontal;
    if (!(test.sigmaHorizontal > 0.0) || !(test.sigmaVertical > 0.0)) {
        return;
    }
    const double variance[3] = {test.sigmaHorizontal * test.sigmaHorizontal,
                                test.sigmaHorizontal * test.sigmaHorizontal,
                                test.sigmaVertical * test.sigmaVertical};
    std::vector<SnoopingPoint> rows(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Prepared& p = prepared[i];
        Eigen::Matrix3d enu;
        enu.row(0) = p.north.transpose();
        enu.row(1) = p.east.transpose();
        enu.row(2) = p.up.transpose();
        const Design a = enu * p.design;
        const Eigen::Vector3d y = enu * p.observation;
        rows[i].use = points[i].use;
        for (int k = 0; k < 3; ++k) {
            SnoopingRow row;
            row.design.resize(static_cast<std::size_t>(unknowns));
            for (int j = 0; j < unknowns; ++j) {
                row.design[static_cast<std::size_t>(j)] = a(k, j);
            }
            row.observation = y(k);
            row.variance = variance[k];
            row.tested = k < 2;
            rows[i].rows.push_back(std::move(row));
        }
    }
    SnoopingOutcome outcome = SnoopBlunders(rows, static_cast<std::size_t>(unknowns), minimum);
    for (std::size_t i = 0; i < points.size(); ++i) {
        CommonPointResult& result = solution.points[i];
        SnoopingVerdict& verdict = outcome.points[i];
        result.test = verdict.test;
        result.statistic = verdict.statistic;
        result.redundancy = verdict.redundancy;
        result.probableBlunder = verdict.probableBlunder;
        result.blunderNote = std::move(verdict.blunderNote);
    }
    solution.aPosterioriSigma = outcome.aPosterioriSigma;
}

}  // namespace

CommonPointSolution SolveCommonPoints(std::span<const CommonPoint> points, ShiftModelKind model,
                                      const BlunderTestOptions& test) {
    std::vector<EarthCentredPair> pairs;
    pairs.reserve(points.size());
    for (const CommonPoint& point : points) {
        pairs.push_back(PairOf(point));
    }
    return SolveEarthCentredPairs(pairs, model, test);
}

CommonPointSolution SolveEarthCentredPairs(std::span<const EarthCentredPair> points,
                                           ShiftModelKind model, const BlunderTestOptions& test) {
    const bool seven = model == ShiftModelKind::kSevenParameters;
    const int unknowns = seven ? 7 : 3;
    const std::size_t minimum = seven ? 3 : 1;

    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].use) {
            used.push_back(i);
        }
    }
    if (used.size() < minimum) {
        throw CommonPointError(seven ? kTooFewForSeven : kTooFewForThree);
    }

    std::vector<Prepared> prepared;
    prepared.reserve(points.size());
    for (const EarthCentredPair& point : points) {
        prepared.push_back(Prepare(point));
    }

    // Means over the used points, summed in input order: with one point the
    // mean difference is that point's difference, bit for bit.
    const double count = static_cast<double>(used.size());
    double sumD[3] = {0.0, 0.0, 0.0};
    double sumX[3] = {0.0, 0.0, 0.0};
    for (std::size_t i : used) {
        for (int c = 0; c < 3; ++c) {
            sumD[c] += prepared[i].difference[c];
            sumX[c] += prepared[i].local[c];
        }
    }
    const Eigen::Vector3d meanD(Finite(sumD[0] / count), Finite(sumD[1] / count),
                                Finite(sumD[2] / count));
    const Eigen::Vector3d centroid(sumX[0] / count, sumX[1] / count, sumX[2] / count);

    double spreadSquared = 0.0;
    for (std::size_t i : used) {
        spreadSquared += (prepared[i].local - centroid).squaredNorm();
    }
    const double spread = std::sqrt(spreadSquared / count);
    if (seven && !(spread > 0.0)) {
        throw CommonPointError(kDegenerateForSeven);
    }
    const double scale = seven ? spread : 1.0;

    for (Prepared& p : prepared) {
        p.observation = p.difference - meanD;
        p.design = DesignRows((p.local - centroid) / scale, unknowns);
    }

    // Normal equations, and their horizontal-residual counterparts for the
    // others' RMS without each point.
    Matrix normal = Matrix::Zero(unknowns, unknowns);
    Vector rhs = Vector::Zero(unknowns);
    for (std::size_t i : used) {
        const Prepared& p = prepared[i];
        normal.noalias() += p.design.transpose() * p.design;
        rhs.noalias() += p.design.transpose() * p.observation;
    }

    CommonPointSolution solution;
    solution.model = model;
    solution.usedCount = used.size();

    Vector u = Vector::Zero(unknowns);
    if (seven) {
        const Eigen::Matrix4d block = normal.bottomRightCorner(4, 4) / count;
        const double shape = ConditionOf(
            Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d>(block, Eigen::EigenvaluesOnly)
                .eigenvalues());
        if (shape >= 1.0 / kSingular) {
            throw CommonPointError(kDegenerateForSeven);
        }
        u = normal.ldlt().solve(rhs);

        Conditioning& c = solution.conditioning;
        c.shape = shape;
        c.spread = spread;
        c.normalMatrix = EarthCentredCondition(prepared, used);
        if (shape > kShapeConditionLimit) {
            c.illConditioned = true;
            c.warning = "公共点接近一条直线，七参数解不可靠；请增加偏离该直线的点，或改用三参数";
        } else if (c.normalMatrix > kNormalConditionLimit) {
            c.illConditioned = true;
            c.warning = "公共点分布范围过小，七参数解不可靠；请增加分布更广的点，或改用三参数";
        } else if (used.size() == 3) {
            // Nine equations for seven unknowns: the residuals say little and
            // no point can be checked against the others.
            c.warning = "只有3个公共点，七参数几乎没有多余观测，无法发现粗差；请增加公共点";
        }

        // Back to the parameters: s, b = (1 + s)·r, and the shift at the
        // earth's centre T = d̄ + t − (s·c + K(b)·c) for the centroid c.
        const double s = u(3) / scale;
        const Eigen::Vector3d b(u(4) / scale, u(5) / scale, u(6) / scale);
        const Eigen::Vector3d kc(b.z() * centroid.y() - b.y() * centroid.z(),
                                 b.x() * centroid.z() - b.z() * centroid.x(),
                                 b.y() * centroid.x() - b.x() * centroid.y());
        const Eigen::Vector3d t = meanD + u.head<3>() - (s * centroid + kc);
        const double m = 1.0 + s;
        SevenParameters& out = solution.parameters;
        out.dx = Finite(t.x());
        out.dy = Finite(t.y());
        out.dz = Finite(t.z());
        out.rx = Finite(b.x() / m / kRadiansPerArcSecond);
        out.ry = Finite(b.y() / m / kRadiansPerArcSecond);
        out.rz = Finite(b.z() / m / kRadiansPerArcSecond);
        out.ppm = Finite(s * 1e6);
    } else {
        solution.parameters.dx = meanD.x();
        solution.parameters.dy = meanD.y();
        solution.parameters.dz = meanD.z();
    }

    // Residuals against the full solution; the sums the others' RMS needs.
    std::vector<Eigen::Vector3d> full(points.size());
    Matrix horizontalNormal = Matrix::Zero(unknowns, unknowns);
    Vector horizontalRhs = Vector::Zero(unknowns);
    double sumH2 = 0.0, sumU2 = 0.0;
    solution.points.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Prepared& p = prepared[i];
        full[i] = p.observation - p.design * u;
        solution.points[i].residual = ToResidual(p, full[i]);
    }
    for (std::size_t i : used) {
        const Prepared& p = prepared[i];
        const Residual& r = solution.points[i].residual;
        sumH2 += r.horizontal * r.horizontal;
        sumU2 += r.up * r.up;
        const Eigen::Matrix3d h = Horizontal(p);
        horizontalNormal.noalias() += p.design.transpose() * h * p.design;
        horizontalRhs.noalias() += p.design.transpose() * (h * full[i]);
    }
    solution.rmsHorizontal = Finite(std::sqrt(sumH2 / count));
    solution.rmsVertical = Finite(std::sqrt(sumU2 / count));

    // Leave one out. Without used point i the normal equations lose its rows;
    // the others' residuals change by −A·δ with δ = u_i − u, so their
    // horizontal sum of squares follows from the full residuals without
    // cancellation: Σ (r − A·δ)ᵀ P (r − A·δ) over the others.
    for (std::size_t i = 0; i < points.size(); ++i) {
        CommonPointResult& result = solution.points[i];
        const Prepared& p = prepared[i];
        if (!points[i].use) {
            result.leaveOneOut = result.residual;
            if (used.size() >= 3) {
                result.othersRmsHorizontal = solution.rmsHorizontal;
            }
        } else if (used.size() - 1 >= minimum) {
            const Matrix reducedNormal = normal - p.design.transpose() * p.design;
            const Vector reducedRhs = rhs - p.design.transpose() * p.observation;
            const Eigen::LDLT<Matrix> ldlt(reducedNormal);
            if (ldlt.info() != Eigen::Success || ldlt.rcond() < kSingular) {
                continue;
            }
            const Vector ui = ldlt.solve(reducedRhs);
            const Vector delta = ui - u;
            result.leaveOneOut = ToResidual(p, p.observation - p.design * ui);
            if (used.size() - 1 >= 3) {
                const Eigen::Matrix3d h = Horizontal(p);
                const Matrix q = horizontalNormal - p.design.transpose() * h * p.design;
                const Vector g = horizontalRhs - p.design.transpose() * (h * full[i]);
                const double own = full[i].dot(h * full[i]);
                const double others = (sumH2 - own) - 2.0 * delta.dot(g) + delta.dot(q * delta);
                result.othersRmsHorizontal =
                    Finite(std::sqrt(std::max(others, 0.0) / (count - 1.0)));
            }
        }
    }
    Snoop(points, prepared, unknowns, minimum, test, solution);
    return solution;
}

}  // namespace wayfrel
