#include "data_snooping.h"

#include <Eigen/Dense>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "checked_math.h"

namespace wayfrel {
namespace {

using checked::Finite;

// Below this reciprocal condition a system is taken to determine nothing.
constexpr double kSingular = 1e-12;

std::string Fixed(double value, int decimals) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

Eigen::VectorXd RowOf(const SnoopingRow& row) {
    return Eigen::Map<const Eigen::VectorXd>(row.design.data(),
                                             static_cast<Eigen::Index>(row.design.size()));
}

// One round over the points `in`: each one's largest tested |w| and smallest
// tested redundancy number (the points `in`, then `outside`), and the sums of
// the a-posteriori σ. False when the points determine no solution.
struct Round {
    std::vector<double> statistic;
    std::vector<double> redundancy;
    double sumV2 = 0.0;
    double sumR = 0.0;
};

bool TestRound(std::span<const SnoopingPoint> points, const std::vector<std::size_t>& in,
               const std::vector<std::size_t>& outside, Eigen::Index unknowns, Round& round) {
    Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(unknowns, unknowns);
    Eigen::MatrixXd weighted = Eigen::MatrixXd::Zero(unknowns, unknowns);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(unknowns);
    for (std::size_t i : in) {
        for (const SnoopingRow& row : points[i].rows) {
            const Eigen::VectorXd a = RowOf(row);
            normal.noalias() += a * a.transpose();
            weighted.noalias() += row.variance * a * a.transpose();
            rhs.noalias() += a * row.observation;
        }
    }
    const Eigen::LDLT<Eigen::MatrixXd> ldlt(normal);
    if (ldlt.info() != Eigen::Success || ldlt.rcond() < kSingular) {
        return false;
    }
    const Eigen::VectorXd u = ldlt.solve(rhs);
    const Eigen::MatrixXd inverse = ldlt.solve(Eigen::MatrixXd::Identity(unknowns, unknowns));
    const Eigen::MatrixXd spread = inverse * weighted * inverse;
    round = {};
    const auto testPoint = [&](std::size_t i, bool inSolution) {
        double largest = 0.0;
        double smallestR = 1.0;
        for (const SnoopingRow& row : points[i].rows) {
            if (!row.tested) {
                continue;
            }
            const Eigen::VectorXd a = RowOf(row);
            const double v = row.observation - a.dot(u);
            const double h = a.dot(inverse * a);
            // In the solution: Var(v) = σ²(1 − 2h) + aᵀ N⁻¹ (Σ σ² a aᵀ) N⁻¹ a, which
            // is σ²·r for equal σ (r = 1 − h). Outside it the observation is
            // independent of the solution: σ² + aᵀ N⁻¹ (Σ σ² a aᵀ) N⁻¹ a.
            const double r = inSolution ? 1.0 - h : 1.0;
            const double varianceOfV =
                row.variance * (inSolution ? 1.0 - 2.0 * h : 1.0) + a.dot(spread * a);
            smallestR = std::min(smallestR, r);
            if (inSolution) {
                round.sumV2 += v * v;
                round.sumR += std::max(r, 0.0);
            }
            if (varianceOfV > 0.0) {
                largest = std::max(largest, std::fabs(v) / std::sqrt(varianceOfV));
            }
        }
        round.statistic.push_back(Finite(largest));
        round.redundancy.push_back(smallestR);
    };
    for (std::size_t i : in) {
        testPoint(i, true);
    }
    for (std::size_t i : outside) {
        testPoint(i, false);
    }
    return true;
}

}  // namespace

SnoopingOutcome SnoopBlunders(std::span<const SnoopingPoint> points, std::size_t unknowns,
                              std::size_t minimum) {
    SnoopingOutcome outcome;
    outcome.points.resize(points.size());
    // Points the user left out are tested against each round's solution too:
    // the test says whether leaving them out was right.
    std::vector<std::size_t> used;
    std::vector<std::size_t> unused;
    for (std::size_t i = 0; i < points.size(); ++i) {
        (points[i].use ? used : unused).push_back(i);
    }
    std::vector<std::size_t> in = used;
    // Each flagged point's w is that of the round that flagged it, the other
    // points' that of the last round: the note says which.
    int roundNumber = 0;
    while (in.size() > minimum) {
        ++roundNumber;
        const std::string inRound = "；w 为第" + std::to_string(roundNumber) + "轮检验的值";
        Round round;
        if (!TestRound(points, in, unused, static_cast<Eigen::Index>(unknowns), round)) {
            break;
        }
        for (std::size_t k = 0; k < unused.size(); ++k) {
            SnoopingVerdict& result = outcome.points[unused[k]];
            result.statistic = round.statistic[in.size() + k];
            result.redundancy = 1.0;
            const bool blunder = *result.statistic > kSnoopingCritical;
            result.test = blunder ? BlunderTest::kFlagged : BlunderTest::kPassed;
            result.probableBlunder = blunder;
            result.blunderNote = blunder
                                     ? "未参与解算，标准化残差 w = " + Fixed(*result.statistic, 2) +
                                           " > " + Fixed(kSnoopingCritical, 2) +
                                           "（正态分布，α = 0.001），可能是粗差" + inRound
                                     : std::string();
        }
        std::optional<std::size_t> worst;
        for (std::size_t k = 0; k < in.size(); ++k) {
            SnoopingVerdict& result = outcome.points[in[k]];
            result.statistic = round.statistic[k];
            result.redundancy = round.redundancy[k];
            const bool testable = round.redundancy[k] >= kMinRedundancy;
            result.test = testable ? BlunderTest::kPassed : BlunderTest::kUntestable;
            if (testable && round.statistic[k] > kSnoopingCritical &&
                (!worst || round.statistic[k] > round.statistic[*worst])) {
                worst = k;
            }
        }
        if (!worst) {
            if (round.sumR > 0.0) {
                outcome.aPosterioriSigma = Finite(std::sqrt(round.sumV2 / round.sumR));
            }
            break;
        }
        SnoopingVerdict& flagged = outcome.points[in[*worst]];
        flagged.test = BlunderTest::kFlagged;
        flagged.probableBlunder = true;
        flagged.blunderNote = "标准化残差 w = " + Fixed(*flagged.statistic, 2) + " > " +
                              Fixed(kSnoopingCritical, 2) + "（正态分布，α = 0.001），可能是粗差" +
                              inRound + "，此后不参与解算";
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(*worst));
    }
    for (std::size_t i : used) {
        SnoopingVerdict& result = outcome.points[i];
        if (result.test == BlunderTest::kUntestable) {
            result.blunderNote =
                "多余观测分量 r = " + Fixed(result.redundancy, 2) + " < 0.1，无法检验";
        }
    }
    return outcome;
}

}  // namespace wayfrel
