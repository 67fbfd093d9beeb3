#pragma once
// Test builds only: a local socket through which the desktop tests drive the
// real program (run script in a view, list windows, quit). The product build
// has no such door.

#include <string>

#include "framework/app.h"

namespace rdz::framework {

// Listens on the socket path named by RDZ_TEST_CONTROL, when set. Requests and
// answers are JSON, one per line:
//   {"op":"eval","window":"main","script":"return document.title"} -> {"ok":true,"value":...}
//   {"op":"windows"} -> {"ok":true,"value":[{"label":"main","xid":123,"visible":true}]}
//   {"op":"show","window":"overlay"}, {"op":"hide","window":"main"}
//   {"op":"quit"}
Status start_test_control(App& app);

}  // namespace rdz::framework
