/*
 * Computes a B-spline that passes through given fit points, and evaluates such curves. The fit
 * points get chord-length parameters, which also supply the knots; each point, end tangent or zero
 * end derivative then becomes one linear equation in the control points. The equations go in order
 * along the curve into a banded system, whose solution is the control points. Input that cannot be
 * solved, such as repeated neighbouring points or non-finite values, yields an empty optional
 * instead of an exception.
 */
#include "draftel/Entities/SplineInterpolation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draftel/Entities/Spline.h"

namespace Draftel::Entities {

namespace {

using Vexmath::XYZ;

bool isFinite(const XYZ& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

double length(const XYZ& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

// The same "no tangent" test as the DXF writer's: a length within 1e-12 of zero.
bool hasTangent(const XYZ& tangent) { return length(tangent) > 1e-12; }

// The values and derivatives (up to `orders`) of the degree + 1 basis functions that are not zero on
// knot span `span` at u; ders[k][j] belongs to the basis function span - degree + j.
std::vector<std::vector<double>> basisDerivatives(const std::vector<double>& knots, int span, double u, int degree,
                                                  int orders) {
    // The table ndu serves two purposes: on and above the diagonal, ndu[r][j] is the value of the
    // r-th non-zero function of degree j, and below it, ndu[j][r] is the knot difference that was
    // divided by. With degree 1, knots 0 0 1 1, span 1 and u = 0.25, the last column becomes 0.75
    // and 0.25, which add up to 1.
    const int p = degree;
    std::vector<std::vector<double>> ndu(p + 1, std::vector<double>(p + 1, 0.0));
    std::vector<double> left(p + 1, 0.0);
    std::vector<double> right(p + 1, 0.0);
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[span + 1 - j];
        right[j] = knots[span + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // This sum equals knots[span + r + 1] - knots[span + 1 - j + r], a stretch that
            // contains the whole of the span, so it is not zero as long as the span itself has a
            // length.
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    std::vector<std::vector<double>> ders(orders + 1, std::vector<double>(p + 1, 0.0));
    for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
    // Derivatives above the degree are zero, so their rows keep the zeros they were created with.
    const int highest = std::min(orders, p);
    std::vector<std::vector<double>> a(2, std::vector<double>(p + 1, 0.0));
    for (int r = 0; r <= p; ++r) {
        // The two rows of a take turns: s1 holds the coefficients of order k - 1 and s2 receives
        // those of order k.
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= highest; ++k) {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            // The bounds keep rk + j between 0 and pk, so the divisor comes from the lower
            // triangle of ndu and the factor from the upper one.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            std::swap(s1, s2);
        }
    }
    // The loops above leave out the factor p(p - 1)...(p - k + 1). For degree 3 the rows of orders
    // 1, 2 and 3 are multiplied by 3, 6 and 6.
    double factor = p;
    for (int k = 1; k <= highest; ++k) {
        for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
        factor *= p - k;
    }
    return ders;
}

// One equation of the system: coefficients of consecutive control points from `first`, and its value.
struct Condition {
    int first = 0;
    std::vector<double> coefficients;
    XYZ value;
};

// A banded system solved by Gaussian elimination with partial pivoting. Row r keeps the columns
// r - lower to r + upper + lower, which holds the fill-in that row exchanges bring.
class BandedSystem {
public:
    BandedSystem(int size, int lower, int upper)
        : size_(size), lower_(lower), width_(2 * lower + upper + 1), values_(static_cast<std::size_t>(size) * width_, 0.0),
          rightSide_(size) {}

    // Columns are stored relative to the diagonal: with lower 1 and upper 2 a row is 5 wide, and
    // row 3 keeps columns 2 to 6 at offsets 0 to 4. Nothing checks the column, so callers must
    // stay within the band.
    double& at(int row, int column) { return values_[static_cast<std::size_t>(row) * width_ + (column - row + lower_)]; }
    XYZ& rightSide(int row) { return rightSide_[row]; }

    std::optional<std::vector<XYZ>> Solve() {
        const int reach = width_ - lower_ - 1;  // upper + lower: how far right a row reaches after exchanges
        for (int j = 0; j < size_; ++j) {
            // Rows further down than lower_ have nothing in column j, so neither the pivot search
            // nor the elimination needs to visit them.
            const int lastRow = std::min(size_ - 1, j + lower_);
            int pivot = j;
            for (int r = j + 1; r <= lastRow; ++r) {
                if (std::fabs(at(r, j)) > std::fabs(at(pivot, j))) pivot = r;
            }
            // Written as a negated comparison so that a NaN pivot is refused along with a zero
            // one.
            if (!(std::fabs(at(pivot, j)) > 0.0)) return std::nullopt;
            const int lastColumn = std::min(size_ - 1, j + reach);
            if (pivot != j) {
                for (int c = j; c <= lastColumn; ++c) std::swap(at(j, c), at(pivot, c));
                std::swap(rightSide_[j], rightSide_[pivot]);
            }
            for (int r = j + 1; r <= lastRow; ++r) {
                const double factor = at(r, j) / at(j, j);
                if (factor == 0.0) continue;
                for (int c = j; c <= lastColumn; ++c) at(r, c) -= factor * at(j, c);
                rightSide_[r] = rightSide_[r] - rightSide_[j] * factor;
            }
        }
        std::vector<XYZ> solution(size_);
        // Back substitution runs from the last row up, since each row needs the solutions to its
        // right.
        for (int j = size_ - 1; j >= 0; --j) {
            XYZ sum = rightSide_[j];
            const int lastColumn = std::min(size_ - 1, j + reach);
            for (int c = j + 1; c <= lastColumn; ++c) sum = sum - solution[c] * at(j, c);
            solution[j] = sum * (1.0 / at(j, j));
            if (!isFinite(solution[j])) return std::nullopt;
        }
        return solution;
    }

private:
    int size_;
    int lower_;
    int width_;
    std::vector<double> values_;
    std::vector<XYZ> rightSide_;
};

// The derivative orders fixed at one end with `count` spare conditions: the tangent as the first
// derivative when there is one, and zero derivatives just above half the degree for the rest.
std::vector<int> endOrders(int count, bool tangent) {
    // Returns exactly count orders. With a count of 2 they are 3 and 4 without a tangent, 1 and 4
    // with one; with a count of 1 they are 2 without and 1 with. A cubic without tangents thus
    // gets a zero second derivative at both ends.
    std::vector<int> orders;
    if (count == 0) return orders;
    if (tangent) orders.push_back(1);
    for (int order = tangent ? count + 2 : count + 1; order <= 2 * count; ++order) orders.push_back(order);
    return orders;
}

// Parameters at or beyond an end get the first or last span, which have a length, rather than one
// of the empty spans between the repeated end knots. For degree 3, 5 control points and knots 0 0
// 0 0 1 3 3 3 3, u = 1 gives span 4 and so does u = 3.
int findSpan(const std::vector<double>& knots, int degree, int controlPoints, double u) {
    if (u >= knots[controlPoints]) return controlPoints - 1;
    if (u <= knots[degree]) return degree;
    // The last span whose start is at or before u.
    const auto at = std::upper_bound(knots.begin() + degree, knots.begin() + controlPoints + 1, u);
    return static_cast<int>(at - knots.begin()) - 1;
}

}  // namespace

std::optional<InterpolatedSpline> InterpolateFitPoints(const std::vector<XYZ>& fitPoints, int degree,
                                                       const XYZ& startTangent, const XYZ& endTangent) {
    const int count = static_cast<int>(fitPoints.size());
    if (degree < 1 || degree > Spline::MaxDegree || count < 2) return std::nullopt;
    if (!isFinite(startTangent) || !isFinite(endTangent)) return std::nullopt;
    std::vector<double> parameters(count, 0.0);
    for (int i = 0; i < count; ++i) {
        if (!isFinite(fitPoints[i])) return std::nullopt;
        if (i == 0) continue;
        const double chord = length(fitPoints[i] - fitPoints[i - 1]);
        // Two equal neighbouring points would give an empty knot span and a division by zero in
        // the basis functions, so they are refused.
        if (!(chord > 0.0)) return std::nullopt;
        parameters[i] = parameters[i - 1] + chord;
        if (!std::isfinite(parameters[i])) return std::nullopt;
    }

    const int p = degree;
    // One unknown for each fit point plus degree - 1 more, which the end conditions settle. Three
    // points at distances 0, 1 and 3 with degree 3 give 5 control points and the 9 knots 0 0 0 0 1
    // 3 3 3 3.
    const int controlPoints = count + p - 1;
    InterpolatedSpline result;
    result.Knots.reserve(static_cast<std::size_t>(controlPoints) + p + 1);
    result.Knots.insert(result.Knots.end(), p + 1, parameters.front());
    result.Knots.insert(result.Knots.end(), parameters.begin() + 1, parameters.end() - 1);
    result.Knots.insert(result.Knots.end(), p + 1, parameters.back());

    const bool startHasTangent = hasTangent(startTangent);
    const bool endHasTangent = hasTangent(endTangent);
    // degree - 1 spare conditions, split between the ends; an odd one goes to the start unless only the
    // end has a tangent to give.
    const int spare = p - 1;
    // Degree 4 has 3 spare conditions: 2 go to the start and 1 to the end, or the other way round
    // if only the end has a tangent.
    int atStart = (spare + 1) / 2;
    if (spare % 2 == 1 && !startHasTangent && endHasTangent) atStart = spare / 2;
    const int atEnd = spare - atStart;
    const std::vector<int> startOrders = endOrders(atStart, startHasTangent);
    const std::vector<int> endOrdersList = endOrders(atEnd, endHasTangent);

    std::vector<Condition> conditions;
    conditions.reserve(controlPoints);
    const auto add = [&](int span, double u, int order, const XYZ& value) {
        const auto ders = basisDerivatives(result.Knots, span, u, p, order);
        conditions.push_back({span - p, ders[order], value});
    };
    const int firstSpan = p;
    const int lastSpan = controlPoints - 1;
    const double last = parameters.back();
    // The rows must follow the curve from start to end, with the end's orders reversed to mirror
    // the start. The first control point of each row then never moves back, which keeps the band
    // narrow.
    add(firstSpan, parameters.front(), 0, fitPoints.front());
    for (const int order : startOrders) {
        // Only the direction of a tangent counts: it is scaled to length 1, which suits a
        // parameter measured in chord length.
        add(firstSpan, parameters.front(), order, order == 1 && startHasTangent ? startTangent * (1.0 / length(startTangent)) : XYZ::Zero);
    }
    // Inner point i lies at knot p + i, the start of its own span, because parameters[1] follows
    // the p + 1 copies of the first parameter.
    for (int i = 1; i < count - 1; ++i) add(p + i, parameters[i], 0, fitPoints[i]);
    for (auto order = endOrdersList.rbegin(); order != endOrdersList.rend(); ++order) {
        add(lastSpan, last, *order, *order == 1 && endHasTangent ? endTangent * (1.0 / length(endTangent)) : XYZ::Zero);
    }
    add(lastSpan, last, 0, fitPoints.back());

    int lower = 0;
    int upper = 0;
    for (int row = 0; row < controlPoints; ++row) {
        const Condition& condition = conditions[row];
        lower = std::max(lower, row - condition.first);
        upper = std::max(upper, condition.first + p - row);
    }
    BandedSystem system(controlPoints, lower, upper);
    for (int row = 0; row < controlPoints; ++row) {
        const Condition& condition = conditions[row];
        for (int j = 0; j <= p; ++j) system.at(row, condition.first + j) = condition.coefficients[j];
        system.rightSide(row) = condition.value;
    }
    auto solution = system.Solve();
    if (!solution) return std::nullopt;
    // The ends are the fit points themselves, exactly.
    (*solution).front() = fitPoints.front();
    (*solution).back() = fitPoints.back();
    result.ControlPoints = std::move(*solution);
    return result;
}

std::optional<InterpolatedSpline> InterpolateFitPoints(const Spline& spline) {
    // A closed spline through its fit points needs periodic conditions, which this does not compute.
    if (spline.IsClosed() || !spline.ControlPoints().empty()) return std::nullopt;
    return InterpolateFitPoints(spline.FitPoints(), spline.Degree, spline.StartTangent, spline.EndTangent);
}

// Expects controlPoints.size() + degree + 1 knots. A parameter outside the curve's range gives the
// nearest end point, since both the span and the parameter are held to that range.
XYZ EvaluateBSpline(const std::vector<double>& knots, const std::vector<XYZ>& controlPoints, int degree, double u) {
    const int count = static_cast<int>(controlPoints.size());
    const int span = findSpan(knots, degree, count, u);
    const double clamped = std::clamp(u, knots[degree], knots[count]);
    const auto basis = basisDerivatives(knots, span, clamped, degree, 0);
    XYZ point = XYZ::Zero;
    for (int j = 0; j <= degree; ++j) point = point + controlPoints[span - degree + j] * basis[0][j];
    return point;
}

}  // namespace Draftel::Entities
