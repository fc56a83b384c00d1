// The program a layer's link check makes: nothing runs it, it exists to be linked (see
// dl_add_layer in DingletsBuild.cmake).
int main() { return 0; }
