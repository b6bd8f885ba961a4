// Linked into test programs that open headless windows under the leak checker. Every session
// loads the GL stack (libEGL, the Mesa driver) and unloads it again when it ends; memory those
// libraries keep is reported only at exit, when their code is gone and the reports can no longer
// name the library, so the suppressions cannot match them. Keeping every library loaded until
// exit lets each report name its library.
extern "C" int dlclose(void*) noexcept {
  return 0;
}
