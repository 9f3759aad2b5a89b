/* The one source of the program's version strings: compiled into the
   version resource and returned by the POSIX stand-in. */
#pragma once

#define VANTREL_VERSION_NUMBERS 1, 0, 0, 0
#define VANTREL_COMPANY_NAME "Vantrel Project"
#define VANTREL_PRODUCT_NAME "Vantrel"
#define VANTREL_FILE_VERSION "1.0.0.0"
#define VANTREL_LEGAL_COPYRIGHT "Copyright (c) 2026 Vantrel Project"
#define VANTREL_LEGAL_TRADEMARKS ""
#define VANTREL_ORIGINAL_FILENAME "Vantrel.exe"
#define VANTREL_PRODUCT_VERSION "1.0.0.0"
#define VANTREL_COMMENTS ""
#define VANTREL_WEBSITE "https://vantrel.example.org"
