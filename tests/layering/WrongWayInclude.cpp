// Built only by the layering tests, which expect it not to compile: it includes a
// header that the library it is built against must not reach.
#include SPEKLOR_FORBIDDEN_HEADER
