@ECHO OFF
REM DIRSNAP.BAT: writes DIR_FILS.LST, the listing of the whole current
REM drive, in the current directory. SIGWARD creates a reference file
REM (VALIDx.REF) from it there.
DIRSNAP.COM
