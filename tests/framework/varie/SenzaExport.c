/* A library that lacks the exception reporter's export. */
int Altro(void)
{
    return 1;
}
