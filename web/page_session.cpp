#include "web/page_session.h"

int hunt::web::startPage(const std::string&, const std::string&) { return 0; }
