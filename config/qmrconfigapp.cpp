/*
 * Provides the one application object, created on the first call to TheApp and kept until the
 * program exits.
 */
#include "config/qmrconfigapp.h"

CqmrConfigApp& TheApp()
{
    static CqmrConfigApp app;
    return app;
}
