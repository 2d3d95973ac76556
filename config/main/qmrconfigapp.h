// The library's application object: it lives as long as the library is
// loaded and owns the one text table every translated dialog uses.
#pragma once

#include "config/language/mutilanguage.h"

class CqmrConfigApp {
public:
    CMutiLanguage m_language;
};

CqmrConfigApp &TheApp();
