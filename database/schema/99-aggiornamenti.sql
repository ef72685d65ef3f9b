/* Schema updates for archives made by earlier builds. This script runs last.

   To add an update: make the change in its area's script (new archives get it from there), then
   add a block at the end of AGGIORNA_DB with the next number: NUOVO_AGGIORNAMENTO records it once,
   a test on the system tables decides whether the archive still lacks the change, and ESEGUI runs
   each statement. The build then runs AGGIORNA_DB, which only records every update, because
   the scripts already made the changes. */

SET TERM ^ ;

/* Applies the updates this archive lacks, in order, and answers the name of each one recorded. */
CREATE PROCEDURE AGGIORNA_DB
RETURNS (NOMEFILE VARCHAR(100))
AS
  /* Records update NOME and answers TRUE, unless it was recorded already. */
  DECLARE FUNCTION NUOVO_AGGIORNAMENTO (NOME VARCHAR(100)) RETURNS BOOLEAN
  AS
  BEGIN
    IF (EXISTS (SELECT 1 FROM AGGIORNAMENTI WHERE NOMEFILE = :NOME)) THEN
      RETURN FALSE;
    INSERT INTO AGGIORNAMENTI (NOMEFILE) VALUES (:NOME);
    RETURN TRUE;
  END

  /* Runs one statement of update NOME and keeps it among the update's details. Each runs in a
     transaction of its own, so the next statement sees the metadata it changed. */
  DECLARE PROCEDURE ESEGUI (NOME VARCHAR(100), ISTRUZIONE VARCHAR(8191))
  AS
  BEGIN
    EXECUTE STATEMENT ISTRUZIONE WITH AUTONOMOUS TRANSACTION;
    INSERT INTO AGGIORNAMENTI_DETT (NOMEFILE, RIGA, ISTRUZIONE)
      SELECT :NOME, COALESCE(MAX(RIGA), 0) + 1, :ISTRUZIONE
      FROM AGGIORNAMENTI_DETT WHERE NOMEFILE = :NOME;
  END

  /* The length in characters of a column; NULL when the table has no such column. */
  DECLARE FUNCTION LUNGHEZZA_COLONNA (TABELLA VARCHAR(63), COLONNA VARCHAR(63)) RETURNS INTEGER
  AS
  BEGIN
    RETURN (SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH)
            FROM RDB$RELATION_FIELDS RF
            JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
            WHERE RF.RDB$RELATION_NAME = :TABELLA AND RF.RDB$FIELD_NAME = :COLONNA);
  END

  DECLARE LUNGHEZZA INTEGER;
BEGIN
  /* Operators' passwords are stored as salted digests, longer than the passwords of old. */
  NOMEFILE = '0001-OPERATORI-PAROLACHIAVE';
  IF (NUOVO_AGGIORNAMENTO(NOMEFILE)) THEN
  BEGIN
    LUNGHEZZA = LUNGHEZZA_COLONNA('OPERATORI', 'PAROLACHIAVE');
    IF (LUNGHEZZA IS NULL) THEN
      EXECUTE PROCEDURE ESEGUI(NOMEFILE, 'ALTER TABLE OPERATORI ADD PAROLACHIAVE VARCHAR(200)');
    ELSE IF (LUNGHEZZA < 200) THEN
      EXECUTE PROCEDURE ESEGUI(NOMEFILE,
        'ALTER TABLE OPERATORI ALTER PAROLACHIAVE TYPE VARCHAR(200)');
    SUSPEND;
  END
END^

/* A new archive has every update already. */
EXECUTE BLOCK
AS
  DECLARE NOMEFILE VARCHAR(100);
BEGIN
  FOR SELECT NOMEFILE FROM AGGIORNA_DB INTO :NOMEFILE DO
  BEGIN
  END
END^

SET TERM ; ^

COMMIT;
