// The program a library's link check makes: nothing runs it, it exists to be linked (see
// dl_link_check in DingletsBuild.cmake).
int main() { return 0; }
