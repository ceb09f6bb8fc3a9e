#include "processorticks.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

long long ProcessorTicks(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: the fields are counted from its end. The state
    // (field 3) comes first, then ten more, then utime and stime (fields 14 and 15).
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string state;
    fields >> state;
    std::string skipped;
    for (int i = 0; i < 10; ++i)
        fields >> skipped;
    long long user = 0;
    long long system = 0;
    if (!(fields >> user >> system) || state == "Z")
        return -1;
    return user + system;
}
