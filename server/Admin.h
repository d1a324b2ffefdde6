#pragma once

namespace httplib {
class Server;
}

namespace server {

class FaultSwitch;
class ServerClock;

// The test switches, answered to loopback peers only:
//   /admin/clock?Value=UNIX          fix the server time (0: the system clock)
//   /admin/fault?Value=FAULT[&Path=NAME]   set the fault (see Fault), for one
//                                    script or file name or for every game path
void AddAdminRoutes(httplib::Server& http, ServerClock& clock, FaultSwitch& faults);

}  // namespace server
