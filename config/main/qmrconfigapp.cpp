/*
 * A function-local static gives one application object, built on first call.
 */
#include "config/main/qmrconfigapp.h"

CqmrConfigApp &TheApp() {
    static CqmrConfigApp app;
    return app;
}
