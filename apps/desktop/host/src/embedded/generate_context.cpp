/*
 * Builds the app context around the asset table embedded in the program.
 */
#include "core/app_context.h"

namespace tarnvale {

AppContext generate_context() { return make_app_context(embedded_assets()); }

}  // namespace tarnvale
