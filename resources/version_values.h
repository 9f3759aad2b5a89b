/* The one source of the program's version strings: compiled into the
   version resource and returned by the POSIX stand-in. The numbers come from
   CMake's project(VERSION), through the generated vantrel_version.h. */
#pragma once

#include "vantrel_version.h"

#define VANTREL_COMPANY_NAME "Vantrel Project"
#define VANTREL_PRODUCT_NAME "Vantrel"
#define VANTREL_FILE_VERSION VANTREL_VERSION_TEXT
#define VANTREL_LEGAL_COPYRIGHT "Copyright (c) 2026 Vantrel Project"
#define VANTREL_LEGAL_TRADEMARKS ""
#define VANTREL_ORIGINAL_FILENAME "Vantrel.exe"
#define VANTREL_PRODUCT_VERSION VANTREL_VERSION_TEXT
#define VANTREL_COMMENTS ""
#define VANTREL_WEBSITE "https://vantrel.example.org"
