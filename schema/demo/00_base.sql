-- The clock row: a one-row table on which server expressions are evaluated.
-- Characters 9 to 16 of ATABS_DESC_ABREV hold the business unit of the base application.
INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV)
VALUES ('PDRA', 'PARAM-SIS      ', 'PARAMETROS DO SISTEMA', 'ZYMK    01      ');
