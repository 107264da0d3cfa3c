Z(;0(;v:tD*$&Yh-M0;0}@{iW,_$An`xR(ERFLD:Ubqv?f
aEezt%	^^E)	 S5h?IO{fHQoWh>p	LpD5gr[CxER@EhOxJ9t