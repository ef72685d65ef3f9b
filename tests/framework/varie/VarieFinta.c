/* A stand-in for the optional exception reporter: it only counts the reports. */
int reports = 0;

void CreaEccezione(void* application, const void* exception)
{
    (void)application;
    (void)exception;
    ++reports;
}
